' Text read as Boolean, and a function calling itself as a statement.
WScript.Echo Not "#FALSE#", CBool("#TRUE#")
If "#TRUE#" Then WScript.Echo "true text"
Dim depth
Function Recurse()
    If depth >= 3 Then Exit Function
    depth = depth + 1
    Recurse = depth
    Recurse()
End Function
WScript.Echo Recurse(), depth
Function Counted(x)
    If x Then Exit Function
    Counted = 2
    Dim y
    y = Counted
    Counted = y - 1
    Call Counted(True)
End Function
WScript.Echo Counted(False)
