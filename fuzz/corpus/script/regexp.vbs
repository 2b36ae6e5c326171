Set r = New RegExp
r.Pattern = "(\\w+)@(\\w+)"
r.Global = True
For Each m In r.Execute("a@b c@d") : s = s & m.SubMatches(1) : Next
