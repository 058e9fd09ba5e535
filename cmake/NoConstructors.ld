/* The plug-in DLL starts at DllMain, without the C runtime's start-up code,
   so nothing would run a global object's constructor: a constructor list
   holding more than its two end markers fails the link. */
ASSERT(___DTOR_LIST__ - ___CTOR_LIST__ == 8, "a global object with a constructor: the plug-in DLL has no start-up code to run it")
