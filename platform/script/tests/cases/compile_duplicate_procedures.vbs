' A procedure declared again replaces the earlier one, from the start.
WScript.Echo Dup()

Function Dup
    Dup = 1
End Function

Sub Dup
    WScript.Echo "the Sub"
End Sub

Function Dup
    Dup = 2
End Function

WScript.Echo Dup()

Sub Mixed()
    WScript.Echo "sub"
End Sub
Function Mixed()
    Mixed = 42
End Function
WScript.Echo Mixed()
