Select Case x
  Case 1, 2, 3 y = 1
  Case "a", x > 9
    y = 2
  Case Else
    y = 3
End Select
Select Case True
  Case x > 5: y = 4
End Select
P (Len("abc")) & " chars"
Sub P(v)
  y = v
End Sub
