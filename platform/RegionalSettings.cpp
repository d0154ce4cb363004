// Regional settings: language defaults, the reading of a POSIX locale's date, time and number
// conventions into Windows-style patterns, and the process-wide override.
#include "platform/RegionalSettings.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/Encoding.h"
#include "platform/Resources.h"

namespace orva {
namespace {

// Typographic separators of some locales that Windows-1252 cannot hold, and what users type.
struct Substitute {
  const char* utf8;
  const char* ansi;
};
constexpr Substitute kSubstitutes[] = {
    {"\xE2\x80\xAF", " "},  // narrow no-break space
    {"\xC2\xA0", " "},      // no-break space
    {"\xE2\x80\x99", "'"},  // right single quotation mark
};

CString LocaleText(const char* text, bool utf8) {
  std::string value = text ? text : "";
  if (!utf8) return CString(value);
  for (const Substitute& substitute : kSubstitutes)
    for (std::size_t at; (at = value.find(substitute.utf8)) != std::string::npos;)
      value.replace(at, std::strlen(substitute.utf8), substitute.ansi);
  return CString(Utf8ToAnsi(value));
}

const char* LocaleNameFor(const char* category) {
  for (const char* variable : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return nullptr;
}

bool NamesRegionalLocale(const char* name) {
  return name && std::strcmp(name, "C") != 0 && std::strcmp(name, "POSIX") != 0 &&
         std::strncmp(name, "C.", 2) != 0;
}

// One locale object for one category, released on scope exit; empty when the name is not a
// real locale.
class LocaleHandle {
 public:
  LocaleHandle(int mask, const char* category) {
    const char* name = LocaleNameFor(category);
    // The character set (LC_CTYPE) of the same locale decodes its texts.
    if (NamesRegionalLocale(name)) m_locale = newlocale(mask | LC_CTYPE_MASK, name, locale_t(nullptr));
  }
  ~LocaleHandle() {
    if (m_locale) freelocale(m_locale);
  }
  LocaleHandle(const LocaleHandle&) = delete;
  LocaleHandle& operator=(const LocaleHandle&) = delete;

  explicit operator bool() const { return m_locale != locale_t(nullptr); }
  CString Info(nl_item item) const {
    return LocaleText(nl_langinfo_l(item, m_locale), IsUtf8());
  }

 private:
  bool IsUtf8() const {
    const char* codeset = nl_langinfo_l(CODESET, m_locale);
    return codeset && std::strcmp(codeset, "UTF-8") == 0;
  }
  locale_t m_locale = locale_t(nullptr);
};

// A strftime conversion and the pattern it becomes; `field` names the date part or 0.
struct Conversion {
  char letter;
  const char* pattern;
  char field;
};
constexpr Conversion kConversions[] = {
    {'d', "dd", 'd'},        {'e', "dd", 'd'},     {'m', "MM", 'm'},       {'y', "yyyy", 'y'},
    {'Y', "yyyy", 'y'},      {'H', "HH", 't'},     {'k', "HH", 't'},       {'I', "hh", 't'},
    {'l', "hh", 't'},        {'M', "mm", 't'},     {'S', "ss", 't'},       {'p', "tt", 'p'},
    {'D', "%m/%d/%y", 0},    {'F', "%Y-%m-%d", 0}, {'T', "%H:%M:%S", 0},   {'R', "%H:%M", 0},
    {'r', "%I:%M:%S %p", 0},
};

// A strftime format turned into a pattern: the fields met, in order, and the text between the
// first two. Fails on a conversion that has no short pattern (month names, week days...).
struct PatternReading {
  CString pattern;
  std::string fields;
  CString separator;
};

bool ReadFormat(const char* format, PatternReading& reading) {
  CString literal;
  for (const char* at = format; *at; ++at) {
    if (*at != '%') {
      literal += *at;
      continue;
    }
    ++at;
    while (*at == 'E' || *at == 'O' || *at == '-' || *at == '_' || *at == '0') ++at;
    const Conversion* found = nullptr;
    for (const Conversion& conversion : kConversions)
      if (conversion.letter == *at) found = &conversion;
    if (!found) return false;
    if (found->field == 0) {
      reading.pattern += literal;
      literal.Empty();
      if (!ReadFormat(found->pattern, reading)) return false;
      continue;
    }
    if (reading.fields.size() == 1) reading.separator = literal;
    reading.pattern += literal;
    literal.Empty();
    reading.pattern += found->pattern;
    reading.fields += found->field;
  }
  reading.pattern += literal;
  return true;
}

bool ReadDateFormat(const CString& format, RegionalSettings& settings) {
  PatternReading reading;
  if (!ReadFormat(format, reading)) return false;
  struct OrderName {
    const char* fields;
    DateOrder order;
  };
  constexpr OrderName kOrders[] = {{"dmy", DateOrder::kDayMonthYear},
                                   {"mdy", DateOrder::kMonthDayYear},
                                   {"ymd", DateOrder::kYearMonthDay}};
  for (const OrderName& entry : kOrders) {
    if (reading.fields != entry.fields) continue;
    settings.shortDatePattern = reading.pattern;
    settings.dateOrder = entry.order;
    settings.dateSeparator = reading.separator;
    return true;
  }
  return false;
}

bool ReadTimeFormat(const CString& format, RegionalSettings& settings) {
  PatternReading reading;
  if (!ReadFormat(format, reading) || reading.fields.size() < 2 ||
      reading.fields.find_first_not_of("tp") != std::string::npos)
    return false;
  settings.timePattern = reading.pattern;
  settings.timeSeparator = reading.separator;
  return true;
}

std::optional<RegionalSettings>& Override() {
  static std::optional<RegionalSettings> settings;
  return settings;
}

}  // namespace

RegionalSettings RegionalSettingsForLanguage(LANGID language) {
  if (language == kLangSwissGerman)
    return {"dd.MM.yyyy", DateOrder::kDayMonthYear, ".", "HH:mm:ss", ":", ".", "'"};
  return {"dd/MM/yyyy", DateOrder::kDayMonthYear, "/", "HH:mm:ss", ":", ",", " "};
}

RegionalSettings RegionalSettingsFromEnvironment() {
  RegionalSettings settings = RegionalSettingsForLanguage(GetUILanguage());
  if (const LocaleHandle time(LC_TIME_MASK, "LC_TIME"); time) {
    ReadDateFormat(time.Info(D_FMT), settings);
    ReadTimeFormat(time.Info(T_FMT), settings);
  }
  if (const LocaleHandle numeric(LC_NUMERIC_MASK, "LC_NUMERIC"); numeric) {
    settings.decimalSeparator = numeric.Info(RADIXCHAR);
    settings.thousandsSeparator = numeric.Info(THOUSEP);
  }
  return settings;
}

namespace {

// What the default depends on; the default is read again only when one of them changed.
std::string DefaultKey() {
  std::string key(1, char('0' + (GetUILanguage() == kLangSwissGerman)));
  for (const char* variable : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LANG", "LOCPATH"}) {
    const char* value = std::getenv(variable);
    key += '\n';
    key += value ? value : "";
  }
  return key;
}

}  // namespace

const RegionalSettings& GetRegionalSettings() {
  if (Override()) return *Override();
  static std::string key;
  static RegionalSettings current;
  if (std::string now = DefaultKey(); now != key || key.empty()) {
    current = RegionalSettingsFromEnvironment();
    key = std::move(now);
  }
  return current;
}

void SetRegionalSettings(const RegionalSettings& settings) { Override() = settings; }

void ResetRegionalSettings() { Override().reset(); }

}  // namespace orva
