' Eval, Execute and ExecuteGlobal: values, scopes, errors.
Class HasDefault
    Public Default Function Value()
        Value = "result = 99"
    End Function
End Class
Class NoDefault
    Public Name
End Class
Dim result, o, n
Set o = New HasDefault
Set n = New NoDefault
WScript.Echo Eval(42), TypeName(Eval(42)), IsNull(Eval(Null)), IsEmpty(Eval(Empty)), Eval(True)
WScript.Echo Eval("1 + 2"), Eval("""text""")
On Error Resume Next
Execute o
WScript.Echo Err.Number, result
Err.Clear
Execute 42
WScript.Echo Err.Number
Err.Clear
ExecuteGlobal Null
WScript.Echo Err.Number
Err.Clear
Execute Empty
WScript.Echo Err.Number
Err.Clear
Execute n
WScript.Echo Err.Number
Err.Clear
x = Eval(n)
WScript.Echo Err.Number
Err.Clear
x = Eval(Nothing)
WScript.Echo Err.Number
Err.Clear
x = Eval("1 + ")
WScript.Echo Err.Number, Err.Description, Err.Source
Err.Clear
Execute "x = "
WScript.Echo Err.Number, Err.Description, Err.Source
Err.Clear
ExecuteGlobal "If x"
WScript.Echo Err.Number
Err.Clear
x = Eval("Dim y")
WScript.Echo Err.Number
Err.Clear
x = Eval("CBool(""notabool"")")
WScript.Echo Err.Number, Err.Source
Err.Clear
' Option Explicit holds for the text that states it, and no further.
Execute "Option Explicit : undeclared1 = 1"
WScript.Echo Err.Number
Err.Clear
ExecuteGlobal "Option Explicit : Dim declared : declared = 555"
WScript.Echo Err.Number, declared
ExecuteGlobal "Option Explicit"
ExecuteGlobal "undeclared2 = 123"
WScript.Echo Err.Number, undeclared2
On Error GoTo 0

Sub Local()
    Dim a
    a = 10
    Execute "a = 20 : Dim b : b = 30"
    WScript.Echo a, b, Eval("a + b")
    ExecuteGlobal "Dim fromSub : fromSub = 123"
End Sub
Local
WScript.Echo fromSub
ExecuteGlobal "Function Later() : Later = 7 : End Function"
WScript.Echo Later()
