' An End may close its block on the line of the block's last statement.
Dim x, y
Sub EndAfterAssignment
    x = 1 End Sub
Sub EndAfterCall
    WScript.Echo "call"End Sub
Function EndAfterFunction(v)
    EndAfterFunction = v * 2 End Function
Class EndAfterField
    Public f End Class
Class EndAfterDim
    Dim f End Class
Class EndAfterMethods
    Public v
    Function Twice(ByVal a)
        Twice = a * 2 End Function
    Public Default Property Get Value
        Value = v End Property End Class

EndAfterAssignment
WScript.Echo x
EndAfterCall
WScript.Echo EndAfterFunction(4)
Dim o : Set o = New EndAfterMethods
o.v = 7
WScript.Echo o.Twice(3), o

' Single-line If with a trailing End If.
If False Then x = 10 Else x = 20 End If
WScript.Echo x
If True Then x = 30 End If
WScript.Echo x

' Else and ElseIf bodies closed on their own line.
x = 1
If False Then
    x = 2
Else x = 3 End If
WScript.Echo x
x = 1 : y = 1
If False Then
    x = 2
Else x = 4:y = 5 End If
WScript.Echo x, y
x = 1
If False Then
    x = 2
Else
    x = 6 End If
WScript.Echo x
x = 1
If False Then
    x = 2
ElseIf True Then x = 7 End If
WScript.Echo x
x = 1
If False Then
    x = 2
Else:x = 8 End If
WScript.Echo x
If False Then x = 1 Else
If False Then x = 1 Else:
WScript.Echo "done"
