On Error Resume Next
x = 1 / 0
Select Case Err.Number
  Case 11 y = "div"
  Case Else y = "?"
End Select
