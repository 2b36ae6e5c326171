x = ((((((((((((((((((((1))))))))))))))))))))
y = - - - - - - - - - - 1
z = Not Not Not Not True
a = 1 + 2 * 3 ^ 4 Mod 5 \ 6 - 7 & "x" = "y" Imp Eqv Xor 1
