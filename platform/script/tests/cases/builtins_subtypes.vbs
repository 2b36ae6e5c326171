' What each built-in returns (TypeName) and the errors it raises, as the
' reference engine does.
Class ValClass
    Public myval
    Public Default Property Get Value
        Value = myval
    End Property
End Class
Dim o : Set o = New ValClass
Function T(code)
    On Error Resume Next
    Dim v
    v = Eval(code)
    If Err.Number <> 0 Then
        T = code & " -> error " & Err.Number
    ElseIf IsNull(v) Then
        T = code & " -> Null"
    Else
        T = code & " -> " & TypeName(v) & " " & v
    End If
End Function
Dim c
For Each c In Array("Len(""abc"")", "Len(Null)", "Len(Empty)", "Len(123)", _
        "InStr(""abcd"", ""bc"")", "InStr(""abcd"", Null)", "InStr(Null, ""a"")", "InStr(2.6, ""abcd"", ""bc"")", _
        "InStrRev(""bcabcd"", ""bc"")", "InStrRev(""abcd"", Null)", "InStrRev(1234, 34)", _
        "Asc(""A"")", "AscW(""A"")", "Asc("""")", "Chr(120.5)", "Chr(119.5)", "Chr(-1)", "Chr(256)", "Chr(""120"")", _
        "StrComp(""a"", ""b"")", "StrComp(""a"", Null)", "UCase(Null)", "LCase(1)", "Left(""123456"", 1.5)", _
        "Left(""123456"", 2.5)", "Left(""test"", -1)", "Space(5.5) & ""|""", "Space(4.5) & ""|""", "StrReverse(123)", _
        "Trim(Null)", "Mid(""test"", 5, 2) & ""|""", "Mid(""test"", 0)", "Replace(""aXbX"", ""X"", ""-"")", _
        "VarType(32768)", "VarType(""x"")", "VarType(Array(1))", "TypeName(Nothing)", "TypeName(o)", _
        "Sgn(-32769)", "Sgn(CSng(-0.5))", "Sgn(""-1"")", "Sgn(Null)", "Sgn(True)", _
        "Abs(-32769)", "Abs(CSng(-0.5))", "Abs(""-1"")", "Abs(True)", "Abs(CByte(1))", "Abs(CCur(-1))", "Abs(Null)", "Abs(""x"")", _
        "Round(3)", "Round(3.5)", "Round(2.5)", "Round(""2"")", "Round(True)", "Round(1.2345, 2)", "Round(1.5, -1)", _
        "Fix(-1.99)", "Fix(CCur(-0.99))", "Fix(True)", "Int(-1.99)", "Int(CCur(-0.99))", "Int(Empty)", _
        "Sqr(-2)", "Sqr(True)", "Sqr(CByte(225))", "Log(0)", "Log(True)", "Exp(0)", "Atn(0)", _
        "Hex(-1)", "Hex(-32768)", "Hex(228.5)", "Hex(2147483647.5)", "Hex(""test"")", "Hex(Null)", "Hex(Empty)", _
        "Oct(-1)", "Oct(9.5)", "Oct(Null)", _
        "CInt(-36.5)", "CInt(36.75)", "CInt(32767.5)", "CInt(-32768.5)", "CInt("""")", "CInt(o)", _
        "CLng(1.5)", "CLng(0.5)", "CLng(""#TRUE#"")", "CByte(""-1"")", "CByte(255.49)", "CByte(True)", _
        "CCur(0.000149)", "CDbl(True)", "CSng(""-1"")", "CBool("""")", "CBool(""#FALSE#"")", "CBool(-0.56)", _
        "CStr(Null)", "CStr(True)", "CDate(""1/2/2026"")", "CDate(""x"")", _
        "IsNumeric(Empty)", "IsNumeric(Null)", "IsNumeric(Nothing)", "IsNumeric(""44"")", "IsNumeric(o)", _
        "IsEmpty(Nothing)", "IsObject(Nothing)", "IsArray(Array())", "IsDate(""1/2/2026"")", _
        "WeekdayName(1, 10)", "WeekdayName(1, True, 2.5)", "WeekdayName(8)", "MonthName(1, 10)", "MonthName(13)", _
        "Year(#3/4/2026#)", "Weekday(#3/15/2026#)", "DateDiff(""d"", #1/1/2026#, #3/1/2026#)", _
        "DatePart(""q"", #5/1/2026#)", "DateAdd(""m"", 1, #1/31/2026#)", "DateSerial(2026, 13, 1)", _
        "TimeSerial(25, 0, 0)", "DateValue(""March 5, 2026"")", "TimeValue(""2:05 PM"")", _
        "RGB(0, 31, 241)", "RGB(1, 256, 273)", "RGB(-1, 0, 0)", _
        "UBound(Array(1, 2))", "LBound(Array())", "UBound(Array())", "UBound(5)", "UBound(Array(1), 2)", _
        "Join(Array(1, ""a"", True), ""-"")", "Join(Split(""a,b,,c"", "",""), ""|"")", "UBound(Split(""""))", _
        "TypeName(Split(""a b""))", "Join(Filter(Array(""ab"", ""cd"", ""xb""), ""b""), "","")", _
        "Join(Filter(Array(""ab"", ""cd""), ""b"", False), "","")", _
        "String(3, ""xy"")", "String(2, 65)", "Space(-1)", _
        "FormatNumber(1234.5678, 2)", "FormatNumber(0.5, 0)", "FormatPercent(0.5)", "FormatCurrency(-3)", _
        "FormatDateTime(#3/15/2026 2:05:09 PM#, 0)", "FormatDateTime(#3/15/2026#, 5)", _
        "ScriptEngine", "ScriptEngineMajorVersion", "TypeName(Timer)", "GetLocale()", "Eval(""1 +"")")
    WScript.Echo T(c)
Next
