' Escape and Unescape, as JScript's escape and unescape.
WScript.Echo Escape("a b+c/d@e*f_g-h.i"), Escape("100%"), Escape("é"), Escape("€"), Escape(ChrW(&H263A))
WScript.Echo Unescape("a%20b%2Bc"), Unescape("%E9") = "é", Unescape("%u20AC") = "€", Unescape("100%"), Unescape("%zz%4")
WScript.Echo IsNull(Escape(Null)), IsNull(Unescape(Null)), Unescape(Escape("x y é € ☺")) = "x y é € ☺", Escape(12.5)
