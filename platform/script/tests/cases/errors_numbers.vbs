' Error numbers of failing statements under On Error Resume Next.
Function Target()
    Target = 0
End Function
Dim x, y, z, arr()
On Error Resume Next
x = 6 : y = 0
For x = 1/0 To 100
    y = y + 1
Next
WScript.Echo "for start:", Err.Number, x
Err.Clear
For x = 1 To UBound(Empty)
    y = y + 1
Next
WScript.Echo "for end:", Err.Number, x
Err.Clear
y = 0
For x = 1 To 5
    y = y + 1
    If x = 3 Then x = "not a number"
Next
WScript.Echo "for counter:", Err.Number, y, x
Err.Clear
Target = 10
WScript.Echo "function name:", Err.Number
Err.Clear
y = 0
For Each x In arr
    y = y + 1
Next
WScript.Echo "empty array:", Err.Number, y
Dim fixed(4)
ReDim fixed(3)
WScript.Echo "fixed:", Err.Number
Err.Clear
ReDim fixed("abc")
WScript.Echo "fixed text:", Err.Number
Err.Clear
Set z = New NoSuchClass
WScript.Echo "unknown class:", Err.Number
Err.Clear
For Each x In 42
Next
WScript.Echo "not a collection:", Err.Number
Err.Clear
x = arr(0)
WScript.Echo "unallocated:", Err.Number
Err.Clear
x = 42
x(0) = 1
WScript.Echo "index a number:", Err.Number
Err.Clear
x = 1 \ 0
WScript.Echo "division:", Err.Number
