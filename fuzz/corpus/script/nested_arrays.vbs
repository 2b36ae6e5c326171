For i = 1 To 3000
  a = Array(a, i)
Next
a = Empty
ReDim b(2, 3)
b(1, 2) = "x"
ReDim Preserve b(2, 5)
Erase b
