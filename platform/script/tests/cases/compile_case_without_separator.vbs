' A Case clause's first statement may follow its tests on the same line.
Function Pick(x)
    Select Case x
        Case 0: Pick = 100
        Case 1  Pick = 200
        Case 2
                Pick = 300
        Case 3
        Case 4  Pick = 400
        Case Else Pick = 500
    End Select
End Function
Dim i
For i = 0 To 5
    WScript.Echo i, "[" & Pick(i) & "]"
Next
Select Case 0 : Case 1 : Case Else : End Select
Select Case 2: Case 5,6,7: WScript.Echo "no"
    Case 2,1,2,4
        WScript.Echo "two"
    Case Else: WScript.Echo "else"
End Select
