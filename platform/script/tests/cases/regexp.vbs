' The built-in RegExp object, Matches, Match and SubMatches.
Dim re, ms, m, i, s
Set re = New RegExp
WScript.Echo TypeName(re), "[" & re.Pattern & "]", re.Global, re.IgnoreCase, re.Multiline
re.Pattern = "a+"
WScript.Echo re.Test(" aabaaa"), re.Test("bbb")
Set ms = re.Execute(" aabaaa")
WScript.Echo TypeName(ms), ms.Count, TypeName(ms.Count)
Set m = ms(0)
WScript.Echo TypeName(m), m.Value, m.FirstIndex, m.Length, m.SubMatches.Count, m
re.Global = True
For Each m In re.Execute(" aabaaa")
    s = s & m.FirstIndex & ":" & m & " "
Next
WScript.Echo s
re.Global = False
re.Pattern = "(a|b)+|(c)"
Set m = re.Execute("aa")(0)
WScript.Echo m.SubMatches.Count, m.SubMatches(0), TypeName(m.SubMatches(1)), TypeName(m.SubMatches)
re.Pattern = "(\w+)@(\w+)\.com"
re.Global = True
s = ""
For Each m In re.Execute("ann@example.com, bob@test.com")
    For Each i In m.SubMatches
        s = s & i & "/"
    Next
Next
WScript.Echo s
re.Pattern = "Ab"
re.IgnoreCase = True
WScript.Echo re.Execute("abcaBc").Count, re.Execute("abcaBc")(1)
re.IgnoreCase = False
re.Pattern = "^b"
WScript.Echo re.Execute("a" & vbLf & "b").Count
re.Multiline = True
WScript.Echo re.Execute("a" & vbLf & "b").Count
re.Multiline = False
re.Pattern = ""
WScript.Echo re.Execute("test").Count, re.Replace("xxx", "y")
re.Global = False
WScript.Echo re.Replace("xxx", "y")

Function Check(pattern, text, replacement, globally)
    Dim r : Set r = New RegExp
    r.Pattern = pattern
    r.Global = globally
    Check = r.Replace(text, replacement)
End Function
WScript.Echo Check("xxx", "xxxx", "y", True)
WScript.Echo Check("(\&(\d))", "abc &1 123", "$'", True)
WScript.Echo Check("(\&(\d))", "abc &1 123", "$`", True)
WScript.Echo Check("(\&(\d))", "abc &1 123", "$3", True)
WScript.Echo Check("\[([^\[]+)\]", "- [test] -", True, True)
WScript.Echo Check("\[([^\[]+)\]", "- [test] -", 6, True)
WScript.Echo Check("(\$(\d))", "$1,$2", "$$1-$1$2", True)
WScript.Echo Check("b", "abc", "x$&z", True)
WScript.Echo Check("\[([^\[]+)\]", "[test] [test]", "aa", False)
WScript.Echo Check("(\w+) (\w+)", "hello world", "$2 $1", False)
Function Shout(match, word, position, source)
    Shout = UCase(word) & position
End Function
WScript.Echo Check("(\w+)", "ab cd", GetRef("Shout"), True)
WScript.Echo Check("é+", "caféé!", "E", True), Len("caféé"), re.Execute("x").Count
re.Pattern = "é"
WScript.Echo re.Execute("caféé")(0).FirstIndex
Set re = CreateObject("VBScript.RegExp")
re.Pattern = "(unclosed"
On Error Resume Next
re.Test "x"
WScript.Echo Err.Number, Err.Description
