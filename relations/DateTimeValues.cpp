// Get, Set and Format of the date and time relations, through the user's regional patterns.
// The display of the empty date is today's date and that of 00:00:00.00 the current time.
#include "platform/RegionalSettings.h"
#include "relations/DateTimeText.h"
#include "relations/ParamControl.h"
#include "relations/RelationFunctions.h"

extern "C" {

void RelFormatDate(const BYTE* block, DVariable*, void*, CString& text, long) {
  const orva::DateValue date = orva::ReadDateBlock(block);
  text = orva::DateText(date.IsEmpty() ? orva::Today() : date, orva::GetRegionalSettings());
}

void RelFormatTime(const BYTE* block, DVariable*, void*, CString& text, long) {
  const orva::TimeValue time = orva::ReadTimeBlock(block);
  text = orva::TimeText(time.IsZero() ? orva::CurrentTime() : time, orva::GetRegionalSettings());
}


int RelGetDate(const CWnd* control, BYTE* block, DVariable*, long) {
  orva::WriteDateBlock(block, orva::ReadDateText(orva::ControlText(control), orva::GetRegionalSettings()));
  return 1;
}

int RelGetTime(const CWnd* control, BYTE* block, DVariable*, long) {
  orva::WriteTimeBlock(block, orva::ReadTimeText(orva::ControlText(control), orva::GetRegionalSettings()));
  return 1;
}

void RelSetDate(CWnd* control, const BYTE* block, long) {
  orva::SetControlText(control, orva::DateText(orva::ReadDateBlock(block), orva::GetRegionalSettings()));
}

void RelSetTime(CWnd* control, const BYTE* block, long) {
  orva::SetControlText(control, orva::TimeText(orva::ReadTimeBlock(block), orva::GetRegionalSettings()));
}

}  // extern "C"
