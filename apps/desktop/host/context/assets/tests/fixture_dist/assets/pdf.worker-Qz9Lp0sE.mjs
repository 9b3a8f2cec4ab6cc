self.onmessage = (event) => self.postMessage({ pages: event.data.length });
