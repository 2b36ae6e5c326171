' A procedure's body may start on its header's line, and procedures may be
' declared inside blocks: they exist from the start of the text.
Dim x
x = False
Call InIf
WScript.Echo x
x = False
WScript.Echo OneLineFunction(), x

If False Then
Sub InIf() x = True End Sub
End If

If False Then
Function OneLineFunction() x = True : OneLineFunction = "f" End Function
End If

For x = 1 To 1
Sub InsideLoop
    For y = 1 To 3
        Exit For
    Next
    WScript.Echo "loop", y
End Sub
Next
InsideLoop

Public Sub WithSeparators : :
: WScript.Echo "separators"
End Sub
WithSeparators

Sub ParseTest
End Sub : WScript.Echo "after End Sub"
