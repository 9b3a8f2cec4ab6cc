import("./KaTeX-Dq9xLm2a.js").then((m) => m.render(document.getElementById("root")));
