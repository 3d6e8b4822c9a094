import "@fontsource-variable/outfit";
