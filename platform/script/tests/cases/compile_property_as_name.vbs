' "Property" is a keyword only before Get, Let or Set.
Sub TestProperty
    Dim Property
    PROPERTY = True
    WScript.Echo property
    For property = 1 To 2
    Next
    WScript.Echo property
End Sub
TestProperty

Class Property
    Public Sub Property()
        WScript.Echo "Property.Property"
    End Sub
    Sub Test(ByRef property)
        property = property + 1
    End Sub
End Class

Class Names
    Public Property Get Property()
        Property = "get"
    End Property
    Function Error(par)
        Error = par
    End Function
    Sub Default()
    End Sub
    Function Explicit(par)
        Explicit = par & "!"
    End Function
End Class

Dim o, n : Set o = New Property
o.Property
n = 1
o.Test n
WScript.Echo n
Set o = New Names
WScript.Echo o.Property, o.Error(3), o.Explicit("e")
Dim default, error, explicit, step
default = 1 : error = 2 : explicit = 3 : step = 4
WScript.Echo default + error + explicit + step
