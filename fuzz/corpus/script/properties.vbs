Class Account
  Private mBalance
  Public Property Get Balance : Balance = mBalance : End Property
  Public Property Let Balance(v) : If v < 0 Then Err.Raise 5 : mBalance = v : End Property
  Public Function Deposit(ByRef amount) : Balance = Balance + amount : amount = 0 : Deposit = Me : End Function
End Class
Set a = New Account
a.Balance = 10
x = 5
a.Deposit x
On Error Resume Next
a.Balance = -1
msg = Err.Number & Err.Description
