Function Main(Item, ClientObject, Application, Session)
  Set Application = Session
  Main = TypeName(Application)
End Function
