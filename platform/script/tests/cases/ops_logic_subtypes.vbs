' The logical operators read Empty as a Long 0; arithmetic reads it as an
' Integer 0. A Byte Imp Null keeps the Byte: Not of the Byte.
Sub Show(v)
    WScript.Echo TypeName(v), v
End Sub
Show Empty And Empty
Show Empty Or CInt(5)
Show Empty Xor CInt(5)
Show Empty Eqv Empty
Show Empty Imp Null
Show CInt(5) And Empty
Show CInt(5) Imp Empty
Show True Imp Empty
Show Not Empty
Show Empty + Empty
Show Empty + CLng(7)
Show -Empty
Show Empty ^ 2
Show CInt(0) And Null
Show False And Null
Show Empty Or Null
Show Null Imp Empty
Show CByte(0) Imp Null
Show CByte(170) Imp Null
Show CByte(255) Imp Null
Show CByte(3) And CByte(1)
Show Not CByte(1)
Show Not CLng(0)
Show Not "#FALSE#"
Show Not "5"
Show True And 1
