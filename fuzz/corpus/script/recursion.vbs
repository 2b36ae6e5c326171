Function Fib(n)
  If n < 2 Then Fib = n Else Fib = Fib(n - 1) + Fib(n - 2)
End Function
x = Fib(12)
Function Down(n)
  Down = Down(n + 1)
End Function
On Error Resume Next
y = Down(1)
