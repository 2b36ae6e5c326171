Class Node
  Public NextNode
  Private Sub Class_Terminate()
    n = n + 1
  End Sub
End Class
For i = 1 To 2000
  Set x = New Node
  Set x.NextNode = h
  Set h = x
Next
Set x = Nothing
Set h = Nothing
