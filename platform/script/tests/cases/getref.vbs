' GetRef: an object whose default member calls the procedure.
Function Answer()
    Answer = 42
End Function
Function Add(a, b)
    Add = a + b
End Function
Dim called
Sub Touch(ByRef v)
    called = True
    v = v + 1
End Sub
Function CallIt(fn)
    CallIt = fn()
End Function
Dim r, v, n
Set r = GetRef("Answer")
WScript.Echo IsObject(r), r(), r
v = r
WScript.Echo TypeName(v), v, CallIt(r)
Set r = GetRef("ADD")
WScript.Echo r(3, 4)
Set r = GetRef("Touch")
n = 1
Call r(n)
WScript.Echo called, n
On Error Resume Next
Set r = GetRef("NoSuchProc")
WScript.Echo Err.Number
Err.Clear
Set r = GetRef("")
WScript.Echo Err.Number
Err.Clear
Set r = GetRef(123)
WScript.Echo Err.Number
Err.Clear
Set r = GetRef(Null)
WScript.Echo Err.Number
Err.Clear
GetRef "Answer"
WScript.Echo Err.Number
