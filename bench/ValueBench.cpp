// One benchmark per Format and per Get function on a typical value, beside two peers: copying a
// short string (the floor of any function that returns a text) and snprintf of an integer.
// A Format or Get far above the peers has a slow path (an allocation per call, a parse of a
// whole table). Figures are printed, never asserted.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "dictionary/Variable.h"
#include "platform/RegionalSettings.h"
#include "platform/Resources.h"
#include "relations/ParamBlock.h"
#include "relations/RelationFunctions.h"
#include "tests/relations/ParamControlFixture.h"

namespace {

using Block = std::array<BYTE, kParamBlockSize>;

// Zeroes the whole block before WriteBlock stores the value, so the bytes past a short value are
// known. The template argument decides the type handed to WriteBlock; where it is left out, as in
// BlockWith(12.5f), the literal's own type does, so dropping the f would store a double.
template <typename T>
Block BlockWith(T value) {
  Block block{};
  orva::WriteBlock(block.data(), value);
  return block;
}

// std::copy does not check the size of the destination, so the list may hold at most
// kParamBlockSize bytes; a shorter list leaves the rest zero.
Block BlockOfBytes(std::initializer_list<BYTE> bytes) {
  Block block{};
  std::copy(bytes.begin(), bytes.end(), block.begin());
  return block;
}

Block BlockWithText(const char* text) {
  Block block{};
  orva::WriteBlockText(block.data(), text);
  return block;
}

// Built at the first call and then kept, so a benchmark body that the library runs several times
// finds the same variable and pays for its list only once.
DVariable& ListVariable() {
  // Each line of the list pairs a number with a label: the value 5 in the RelFormatFormat case is
  // the Noir entry.
  static DVariable variable("COLOR", "Couleur", VariableLayout{eTypeInt32, 4, 1, 0, 0},
                            "1|Rouge\n2|Vert\n3|Bleu\n4|Jaune\n5|Noir\n6|Blanc\n7|Gris\n8|Orange");
  return variable;
}

DVariable& PriceVariable() {
  static DVariable variable("PRICE", "Prix", VariableLayout{eTypeDouble, 8, 1, 0, 2});
  return variable;
}

// The number, date and list benchmarks call this before their timed loop: texts such as "12,5" and
// "1 234 567" are written the French way and must not depend on the machine's own settings.
void Pin() {
  orva::SetUILanguage(kLangFrench);
  orva::SetRegionalSettings(orva::RegionalSettingsForLanguage(kLangFrench));
}

// ---- peers ---------------------------------------------------------------------------------

void BM_PeerCopyShortText(benchmark::State& state) {
  // Built outside the loop, so an iteration is one copy and the destruction of that copy.
  const CString source("1234567");
  for (auto _ : state) {
    CString text = source;
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_PeerCopyShortText);

void BM_PeerSnprintfInt(benchmark::State& state) {
  // Seven digits and the terminating null take 8 of the 16 bytes; the longest 32-bit value,
  // -2147483648, would take 12.
  int value = 1234567;
  for (auto _ : state) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    benchmark::DoNotOptimize(buffer);
    // Makes the compiler treat the bytes written to the buffer as read, so the formatting cannot
    // be dropped as dead work.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PeerSnprintfInt);

// ---- Format --------------------------------------------------------------------------------

void FormatBench(benchmark::State& state, RelFormatFunction format, Block block, DVariable* variable) {
  // Settings are pinned, and the block argument is already built, before the loop starts; only the
  // calls to format are timed.
  Pin();
  // One text serves all iterations, so its construction is not timed, whereas the copying peer
  // builds and destroys a text each time round.
  CString text;
  for (auto _ : state) {
    format(block.data(), variable, nullptr, text, 0);
    benchmark::DoNotOptimize(text);
  }
}

// In each capture the first RelFormat name is only the label in the report and the second is the
// function called. The remaining arguments are evaluated when the benchmark runs, not when it is
// registered, which is why they may call BlockWith or ListVariable.
BENCHMARK_CAPTURE(FormatBench, RelFormatInt8, RelFormatInt8, BlockWith<std::int8_t>(-42), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatInt16, RelFormatInt16, BlockWith<std::int16_t>(-4242), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatInt, RelFormatInt, BlockWith<LONG>(1234567), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatInt32, RelFormatInt32, BlockWith<LONG>(1234567), nullptr);
// 200 is above 127, so reading the byte as signed would give -56; the unsigned cases below also
// use values beyond the signed range of their width, up to 32 bits.
BENCHMARK_CAPTURE(FormatBench, RelFormatUInt8, RelFormatUInt8, BlockWith<BYTE>(200), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatUInt16, RelFormatUInt16, BlockWith<WORD>(40000), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatUInt32, RelFormatUInt32, BlockWith<DWORD>(4000000000u), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatInt64, RelFormatInt64, BlockWith<LONGLONG>(-123456789012), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatUInt64, RelFormatUInt64, BlockWith<ULONGLONG>(123456789012), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatDouble, RelFormatDouble, BlockWith(1234.5678), &PriceVariable());
BENCHMARK_CAPTURE(FormatBench, RelFormatFloat, RelFormatFloat, BlockWith(12.5f), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatDecimal32, RelFormatDecimal32, BlockWith<LONG>(1234567), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatDecimal64, RelFormatDecimal64, BlockWith<LONGLONG>(123456789012), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatCurrency, RelFormatCurrency, BlockWith<LONGLONG>(123456789), nullptr);
// With the low byte first, 0xEA 0x07 is 7 * 256 + 234 = 2026, so the bytes hold 5, 3 and 2026, the
// figures of the text given to RelGetDate.
BENCHMARK_CAPTURE(FormatBench, RelFormatDate, RelFormatDate, BlockOfBytes({5, 3, 0xEA, 0x07}), nullptr);
// After a zero byte come 5, 30 and 14: the figures of 14:30:05, smallest unit first.
BENCHMARK_CAPTURE(FormatBench, RelFormatTime, RelFormatTime, BlockOfBytes({0, 5, 30, 14}), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatBool, RelFormatBool, BlockWith<LONG>(1), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatText, RelFormatText, BlockWithText("Dupont"), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatChar, RelFormatChar, BlockWithText("x"), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatCString, RelFormatCString, BlockWithText("Dupont"), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatGuid, RelFormatGuid, BlockOfBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatFormat, RelFormatFormat, BlockWith<LONG>(5), &ListVariable());
BENCHMARK_CAPTURE(FormatBench, RelFormatQuarter, RelFormatQuarter, BlockWith<LONG>(2), nullptr);
BENCHMARK_CAPTURE(FormatBench, RelFormatFromToday, RelFormatFromToday, BlockWith<LONG>(7), nullptr);

// ---- Get -----------------------------------------------------------------------------------

// The parameter controls of the condition editors, created once.
orva::test::ParamControlFixture& TheControls() {
  // Created by whichever Get benchmark runs first and shared by the later ones, so each body must
  // set the text or the lines it needs instead of relying on what the last one left.
  static orva::test::ParamControlFixture controls;
  return controls;
}

void GetBench(benchmark::State& state, RelGetFunction get, const char* text) {
  Pin();
  orva::test::ParamControlFixture& controls = TheControls();
  // The text is set once, outside the loop, so the figure covers reading and converting it but not
  // putting it in the control.
  controls.m_edit.SetWindowText(text);
  Block block{};
  for (auto _ : state) {
    // DoNotOptimize keeps the returned value alive; the block that get fills through a pointer is
    // covered by ClobberMemory on the next line.
    benchmark::DoNotOptimize(get(&controls.m_edit, block.data(), nullptr, 0));
    benchmark::ClobberMemory();
  }
}

// The integer texts spell the same numbers as the Format blocks above, so both directions of a
// type can be compared.
BENCHMARK_CAPTURE(GetBench, RelGetInt8, RelGetInt8, "-42");
BENCHMARK_CAPTURE(GetBench, RelGetInt16, RelGetInt16, "-4242");
BENCHMARK_CAPTURE(GetBench, RelGetInt, RelGetInt, "1 234 567");
BENCHMARK_CAPTURE(GetBench, RelGetUInt8, RelGetUInt8, "200");
BENCHMARK_CAPTURE(GetBench, RelGetUInt16, RelGetUInt16, "40000");
BENCHMARK_CAPTURE(GetBench, RelGetUInt32, RelGetUInt32, "4000000000");
BENCHMARK_CAPTURE(GetBench, RelGetInt64, RelGetInt64, "-123456789012");
BENCHMARK_CAPTURE(GetBench, RelGetUInt64, RelGetUInt64, "123456789012");
BENCHMARK_CAPTURE(GetBench, RelGetDouble, RelGetDouble, "1 234,5678");
BENCHMARK_CAPTURE(GetBench, RelGetFloat, RelGetFloat, "12,5");
BENCHMARK_CAPTURE(GetBench, RelGetDecimal32, RelGetDecimal32, "1234,567");
BENCHMARK_CAPTURE(GetBench, RelGetDecimal64, RelGetDecimal64, "12345,6789012");
BENCHMARK_CAPTURE(GetBench, RelGetCurrency, RelGetCurrency, "12 345.6789");
BENCHMARK_CAPTURE(GetBench, RelGetDate, RelGetDate, "05/03/2026");
BENCHMARK_CAPTURE(GetBench, RelGetTime, RelGetTime, "14:30:05");
BENCHMARK_CAPTURE(GetBench, RelGetText, RelGetText, "Dupont");
BENCHMARK_CAPTURE(GetBench, RelGetChar, RelGetChar, "x");
BENCHMARK_CAPTURE(GetBench, RelGetCString, RelGetCString, "Dupont");
BENCHMARK_CAPTURE(GetBench, RelGetGuid, RelGetGuid, "{00112233-4455-6677-8899-AABBCCDDEEFF}");

void ListGetBench(benchmark::State& state, RelGetFunction get) {
  Pin();
  orva::test::ParamControlFixture& controls = TheControls();
  // The library may run this body several times and both list benchmarks share the control, so
  // lines from an earlier run go first.
  controls.m_list.ResetContent();
  RelFormatListInit(nullptr, &ListVariable(), 0, &controls.m_list, nullptr, nullptr, 0);
  // Must follow the filling, since an empty list has nothing to select. Positions count from 0, so
  // 3 is the fourth of the eight lines.
  controls.m_list.SetCurSel(3);
  Block block{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(get(&controls.m_list, block.data(), nullptr, 0));
    benchmark::ClobberMemory();
  }
}

BENCHMARK_CAPTURE(ListGetBench, RelGetComboIndex, RelGetComboIndex);
BENCHMARK_CAPTURE(ListGetBench, RelGetFormatIndex, RelGetFormatIndex);

}  // namespace

BENCHMARK_MAIN();
