s = "Execute s"
Execute s
t = "ExecuteGlobal t"
On Error Resume Next
ExecuteGlobal t
