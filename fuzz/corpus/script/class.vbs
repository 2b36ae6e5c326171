Class C
  Public p
  Public Default Property Get V : V = p : End Property
End Class
Set o = New C : o.p = 5 : x = o + 1
