Select Case x
  Case 1, 2 To 5, Is > 9
    y = 1
  Case Else
    y = 2
End Select
With New RegExp
  .Pattern = "(a+)+b"
  .Global = True
  z = .Test("aaaac")
End With
