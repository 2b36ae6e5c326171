' Hex and octal literals: 16 bits make an Integer read as two's complement;
' with a trailing "&" the 32-bit value takes the smallest type holding it.
Dim v
For Each v In Array(&h10, &h10&, &hFFFF, &hFFFF&, &hFFFFFFFF&, &hFFFFFFFE&, &hFFF&, &h10000&, &H0000000000000031, &H007FFFFFFF, &o17, &17&)
    WScript.Echo TypeName(v), v
Next
WScript.Echo TypeName(5), TypeName(40000), TypeName(2147483648), TypeName(1e2), TypeName(.5)
WScript.Echo 10. = 10, 34e+5, 56.789e-2
