// Serves the built page on 127.0.0.1 and passes the publisher's paths on to a local publisher server, so the
// page and its server share one origin (open the page with ?publisher=self).
//   node web/serve.mjs [--site build/web/site] [--publisher http://127.0.0.1:PORT] [--port 8080]
import { createServer, request } from "node:http";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".ttf": "font/ttf",
  ".woff2": "font/woff2",
  ".png": "image/png",
};

// The publisher server's part of the site: information queries and its web pages.
const publisherPaths = /^\/(appli|news)(\/|$)/;

function proxy(req, res, publisher) {
  const target = new URL(req.url, publisher);
  const upstream = request(
    target,
    { method: req.method, headers: { ...req.headers, host: target.host } },
    (answer) => {
      res.writeHead(answer.statusCode, answer.headers);
      answer.pipe(res);
    },
  );
  upstream.on("error", () => {
    if (!res.headersSent) {
      res.writeHead(502);
    }
    res.end();
  });
  req.pipe(upstream);
}

async function file(req, res, root) {
  const url = new URL(req.url, "http://127.0.0.1");
  let rel;
  try {
    rel = decodeURIComponent(url.pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  const name = path.resolve(root, "." + (rel.endsWith("/") ? rel + "index.html" : rel));
  if (name !== root && !name.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  try {
    const body = await readFile(name);
    res.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream", "Cache-Control": "no-cache" });
    res.end(body);
  } catch {
    res.writeHead(404).end();
  }
}

// Resolves to { url, close } once listening; port 0 picks a free one.
export async function serve(site, publisher = "", port = 0) {
  const root = path.resolve(site);
  const server = createServer((req, res) => {
    if (publisher && publisherPaths.test(new URL(req.url, "http://127.0.0.1").pathname)) {
      proxy(req, res, publisher);
    } else {
      file(req, res, root);
    }
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const here = path.dirname(fileURLToPath(import.meta.url));
  const site = option("--site", path.join(here, "..", "build", "web", "site"));
  const { url } = await serve(site, option("--publisher", ""), Number(option("--port", "8080")));
  console.log(`open ${url}?publisher=self`);
}
