' The Err object, and On Error Resume Next across calls.
Sub Fails()
    Dim x
    x = 1 / 0
    WScript.Echo "not reached"
End Sub
Sub Handles()
    On Error Resume Next
    Fails
    WScript.Echo "in Handles:", Err.Number, Err.Description
End Sub
Function Guarded()
    On Error Resume Next
    Err.Raise vbObjectError + 1, "MySource", "My text"
    Guarded = Err.Number & "|" & Err.Source & "|" & Err.Description
End Function
Handles
WScript.Echo "after Handles:", Err.Number
WScript.Echo Guarded()
On Error Resume Next
Err.Raise 5
WScript.Echo Err.Number, Err.Description, Err.Source, TypeName(Err.Number)
Err.Clear
WScript.Echo Err.Number, "[" & Err.Description & "]", "[" & Err.Source & "]"
Err.Raise 1234
WScript.Echo Err.Number, Err.Description
Err.Number = 9
WScript.Echo Err, Err.Number
Err.Raise 0
WScript.Echo Err.Number
On Error GoTo 0
WScript.Echo Err.Number
Fails
