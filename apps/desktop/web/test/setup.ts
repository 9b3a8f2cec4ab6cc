import '@testing-library/jest-dom/vitest'
import { configure } from '@testing-library/react'
import { toast } from 'sonner'
import '../i18n'

// Conditions are awaited, never timed: a busy machine may take seconds to reach them.
configure({ asyncUtilTimeout: 30_000 })

// Toasts live in one store for the whole file: one test's toasts must not show in the next.
afterEach(() => {
  toast.dismiss()
})

// jsdom's Blob has no arrayBuffer(); browsers and the web view do.
if (typeof Blob !== 'undefined' && typeof Blob.prototype.arrayBuffer !== 'function') {
  Blob.prototype.arrayBuffer = function arrayBuffer(this: Blob) {
    return new Promise<ArrayBuffer>((resolve, reject) => {
      const reader = new FileReader()
      reader.onload = () => resolve(reader.result as ArrayBuffer)
      reader.onerror = () => reject(reader.error)
      reader.readAsArrayBuffer(this)
    })
  }
}
