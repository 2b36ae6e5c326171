' A continued line may go on with the member chain of the line before.
Class Chain
    Public n
    Public Function Ret()
        n = n + 1
        Set Ret = Me
    End Function
End Class

Dim c : Set c = New Chain
c.n = 0
c.Ret().Ret()
c.Ret() _
.Ret()
c _
.Ret() _
.Ret()
WScript.Echo c.n
With c
    Dim r
    Set r = .Ret() _
        .Ret()
    WScript.Echo .n, r.n
End With
