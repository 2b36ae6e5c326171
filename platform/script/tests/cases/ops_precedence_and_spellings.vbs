' The sign binds tighter than ^; Not may stand as an operand; the other
' spellings of the comparisons; a hex literal ends where its digits do.
WScript.Echo -3^2, 2*3^2, 2^3^2, 2^-1, -2^-2
WScript.Echo TypeName(-3^2)
WScript.Echo True <> Not True, False <> Not False, True = Not False
WScript.Echo Not False = True, Not 1 > 2
WScript.Echo 1 <> Not 0 = 0, 0 = Not 1 = 1, 1 > Not 5 > 3
WScript.Echo Not False And False
WScript.Echo 2 => 1, 2 => 3, 1 =< 2, 3 =< 2, 2 >< 2, 2 >< 1
WScript.Echo 3 = (&h01or&h02), &h01or&h02
WScript.Echo +--+-+1, TypeName(+True), TypeName(+"x"), TypeName(+Empty)
