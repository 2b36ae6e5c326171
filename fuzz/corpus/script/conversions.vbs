On Error Resume Next
a = CCur("922337203685477.9999")
b = CSng(3.5E+38)
c = CDate("2000000000")
d = CLng(1E+300)
e = CInt("40000")
f = CByte(-1)
g = CDbl("1e400")
h = CSng("3.4028235E+38")
