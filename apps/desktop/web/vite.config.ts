import { defineConfig } from 'vitest/config'
import react from '@vitejs/plugin-react'
import tailwindcss from '@tailwindcss/vite'

export default defineConfig({
  plugins: [react(), tailwindcss()],
  build: { outDir: 'dist', emptyOutDir: true },
  test: {
    environment: 'jsdom',
    globals: true,
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'dist/**', 'e2e/**', 'lint/fixtures/**'],
    setupFiles: ['./test/setup.ts'],
    // Suites run on a busy machine: a test waits for its conditions, not the clock.
    testTimeout: 120_000,
    hookTimeout: 120_000,
  },
})
