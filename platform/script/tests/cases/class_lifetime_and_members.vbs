' Class_Terminate, ReDim of a field, Me(...), arguments to plain fields,
' Set on a property that has only a Let.
Dim log
Class Tracked
    Public name
    Public Sub Class_Terminate()
        log = log & "[" & name & " ends]"
    End Sub
End Class
Sub MakeLocal()
    Dim t : Set t = New Tracked
    t.name = "local"
End Sub
Dim a, b
Set a = New Tracked : a.name = "a"
Set b = a
Set a = Nothing
WScript.Echo "after a:", log
Set b = Nothing
WScript.Echo "after b:", log
log = ""
MakeLocal
WScript.Echo log
log = ""
Set a = New Tracked : a.name = "direct"
a.Class_Terminate
WScript.Echo log
a = 5
WScript.Echo log

Class Holder
    Public items
    Private store(1)
    Public Sub Grow(n)
        ReDim items(n)
        ReDim Preserve items(n + 1)
    End Sub
    Public Default Property Get Item(i)
        Item = store(i)
    End Property
    Public Sub Fill()
        store(0) = "hello" : store(1) = "world"
        WScript.Echo Me(0), Me(1)
    End Sub
    Public Property Let OnlyLet(v)
        items = v
    End Property
End Class
Dim h : Set h = New Holder
h.Grow 3
WScript.Echo UBound(h.items)
h.Fill
h.items = 7
On Error Resume Next
x = h.items(0)
WScript.Echo Err.Number
Err.Clear
h.items(0) = 5
WScript.Echo Err.Number
Err.Clear
Set h.OnlyLet = h
WScript.Echo Err.Number
Err.Clear
h.OnlyLet = 9
WScript.Echo Err.Number, h.items
