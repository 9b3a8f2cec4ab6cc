// The parts of pdfmake's browser build and html-to-pdfmake that the PDF export uses.
declare module 'pdfmake/build/pdfmake' {
  interface CreatedPdf {
    getBlob(): Promise<Blob>
  }
  interface PdfMake {
    createPdf(definition: object): CreatedPdf
    addVirtualFileSystem(vfs: Record<string, string>): void
    addFontContainer(container: object): void
  }
  const pdfMake: PdfMake
  export default pdfMake
}
declare module 'pdfmake/build/vfs_fonts' {
  const vfs: Record<string, string>
  export default vfs
}
declare module 'pdfmake/build/standard-fonts/Courier' {
  const container: object
  export default container
}
declare module 'html-to-pdfmake' {
  function htmlToPdfmake(html: string, options?: Record<string, unknown>): object
  export default htmlToPdfmake
}
