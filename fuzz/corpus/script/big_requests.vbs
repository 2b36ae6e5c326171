On Error Resume Next
ReDim a(100000000)
ReDim b(60000, 60000)
ReDim c(-2)
x = String(100000000, "a")
y = Space(-1)
