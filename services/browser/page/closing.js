  page.setUp(Module);
  return page;
})();
