x = Eval("-3^2 & &h01or&h02")
Execute "Function F(a) : F = a => 2 : End Function"
y = F(3) And Not Empty
