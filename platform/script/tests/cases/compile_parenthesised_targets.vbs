' Members, calls and indexes of an expression in parentheses.
Class C
    Public p
    Private Sub Class_Initialize
        p = "fresh"
    End Sub
    Public Sub M()
        WScript.Echo "M called"
    End Sub
    Public Function Twice(v)
        Twice = v * 2
    End Function
End Class

WScript.Echo (New C).p
Call (New C).M()
Call (New C).M
WScript.Echo (New C).Twice(21)

Function SetFirst(arr)
    arr(0) = 2
    SetFirst = 1
End Function

Dim x, y
x = Array(1)
Call (((SetFirst))) ((x))
WScript.Echo x(0)
x = Array(1)
Call (((SetFirst))) (x)
WScript.Echo x(0)
y = (SetFirst)(x)
WScript.Echo y
y = ((x))(0)
WScript.Echo y
WScript.Echo (Array(5, 6))(1)
