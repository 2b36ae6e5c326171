Option Explicit
' Under Option Explicit, New of a name that is nothing raises 500; of a
' variable that is no class, 506.
Dim o, notAClass
On Error Resume Next
Set o = New NoSuchClass
WScript.Echo Err.Number
Err.Clear
Set o = New notAClass
WScript.Echo Err.Number
Err.Clear
ReDim undeclared(2)
WScript.Echo Err.Number, UBound(undeclared)
