' SetLocale changes the script's conversions and formats; GetLocale reads it.
Dim d, old
d = DateSerial(2026, 3, 15) + TimeSerial(14, 5, 9)
WScript.Echo GetLocale(), SetLocale(1031), GetLocale()
' A host object (here WScript.Echo) turns values to text in its own locale:
' the script's conversions are CStr, & and the Format functions.
WScript.Echo CStr(1.5), CDbl("1,5") * 2, CStr(CDbl("1.234,5")), IsNumeric("1,5"), FormatNumber(1234567.891)
WScript.Echo FormatPercent(0.1234), FormatCurrency(-1234.5), CStr(d), FormatDateTime(d, vbLongDate)
WScript.Echo Day("15.03.2026"), Month("15.03.2026"), Year("15.03.2026"), MonthName(3), WeekdayName(1, True)
WScript.Echo CStr(CDate("15. März 2026")), FormatDateTime(d, vbLongTime), FormatDateTime(d, vbShortTime)
WScript.Echo "1,5" = 1.5, CStr(0.25) & "|" & 0.25
WScript.Echo SetLocale("fr-fr"), FormatNumber(1234567.891) = "1" & ChrW(160) & "234" & ChrW(160) & "567,89", CStr(d)
WScript.Echo FormatDateTime(d, vbLongDate), FormatCurrency(2.5), MonthName(8)
WScript.Echo SetLocale(1043), CStr(d), FormatDateTime(d, vbLongDate), FormatCurrency(-2.5), CDate("1-2-2026") = DateSerial(2026, 2, 1)
WScript.Echo SetLocale(2057), CStr(d), FormatDateTime(d, vbLongDate), FormatCurrency(-2.5), FormatNumber(1234.5), CDate("01/02/2026") = DateSerial(2026, 2, 1)
WScript.Echo SetLocale(1041), FormatNumber(1234567.891), FormatPercent(0.1234), CStr(DateSerial(2026, 3, 5))
WScript.Echo SetLocale(0), GetLocale(), CStr(d), FormatDateTime(d, vbLongDate), FormatCurrency(-1234.5), CDate("3/15/2026") = DateSerial(2026, 3, 15)
On Error Resume Next
old = SetLocale(9999)
WScript.Echo Err.Number, GetLocale()
Err.Clear
SetLocale 1031
x = Day("3/15/2026")
WScript.Echo Err.Number
Err.Clear
SetLocale 1033
x = Day("15.03.2026")
WScript.Echo Err.Number
