' Text against a number written in the code must read as a number; against
' a computed number it compares as text: a number that is no text is less
' than any text, "" is less than any number.
Function Try(code)
    On Error Resume Next
    Dim r
    r = Eval(code)
    If Err.Number <> 0 Then Try = "error " & Err.Number Else Try = r
End Function
Dim x, n5, n10
x = "0" : n5 = 5 : n10 = 10
WScript.Echo x > 30, x < 30, "10" > 9, "42" = 42, 30 > "0", "10" > "9"
WScript.Echo "+5" = 5, " 5" = 5, "5 " = 5, "5e0" = 5, "&hff" = 255, "1e2" = 100
WScript.Echo Try("""abc"" = 5"), Try(""""" = 5"), Try(""" "" = 0"), Try("5 > ""abc"""), Try("""abc"" = #1/15/2024#")
WScript.Echo Try("""abc"" = n5"), Try("""010"" = n10"), Try("""abc"" = (5+0)"), Try("""abc"" = -5")
WScript.Echo "5" = CInt(5), "010" = CInt(10), "abc" = CDbl(5), "10" > CDbl(5), "9" < CDbl(10)
WScript.Echo Len("ab") < Space(3), Len("ab") > "", Len("ab") < Chr(0)
Const FIVE = 5
WScript.Echo "abc" = FIVE, "5" = CByte(5), "" = CByte(0)
WScript.Echo "True" = True, "true" = True, "False" = False, "1" = True, True = "True", "abc" > True
Sub ByRefText(ByRef v)
    WScript.Echo v = 5, v < 6
End Sub
ByRefText "5"
Select Case 3
    Case "test"
        WScript.Echo "text"
    Case 3
        WScript.Echo "three"
End Select
Select Case "3"
    Case 3
        WScript.Echo "literal three"
End Select
WScript.Echo Try("Empty = """""), Try("Empty = 0"), Try("IsNull(Null = 1)")
