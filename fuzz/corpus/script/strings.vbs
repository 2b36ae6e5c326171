x = Mid("abc", 2) & Left("abc", 10) & Right("abc", 0) & InStrRev("a.b.c", ".")
y = Replace("aaa", "a", "bb", 1, -1) & Join(Split("a,b,,c", ","), ";")
z = StrReverse(LCase(UCase("Ümlaut"))) & ChrW(&H263A) & AscW("€")
w = Hex(-1) & Oct(8) & CStr(1E+15) & (1 / 3)
