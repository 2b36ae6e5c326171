' Elements of elements, and when Dim makes its array.
Class Empty1
End Class
Dim x
x = Array(Array("a", 0))
x(0)(1) = 5
WScript.Echo x(0)(1), x(0)(0)
x = Array(Array(Empty, Empty))
Set x(0)(1) = New Empty1
WScript.Echo TypeName(x(0)(1))
Set x(0)(0) = Nothing
WScript.Echo x(0)(0) Is Nothing
x = Array(Array(Array(1, 2)))
x(0)(0)(1) = 9
WScript.Echo x(0)(0)(1)
On Error Resume Next
x = Array(Nothing)
x(0)(0) = 5
WScript.Echo Err.Number
Err.Clear
x = Array(42)
x(0)(0) = 5
WScript.Echo Err.Number
On Error GoTo 0

WScript.Echo TypeName(later)
Dim later(3)
WScript.Echo TypeName(later), UBound(later)
Dim i
For i = 1 To 2
    Dim inLoop(3)
    If i = 2 Then WScript.Echo inLoop(1)
    inLoop(1) = i
Next
Dim dynamic()
WScript.Echo TypeName(dynamic)
