import type { SectionTable } from '../../localeTable'

export const aiTools: SectionTable<'aiTools'> = {
  processing: 'Procesando...',
  requestFailed: 'Error en la solicitud a la IA. Inténtalo de nuevo.',
  proofreadDescription: 'Revisar la gramática y la ortografía',
  proofreading: 'Revisando...',
  rewriteShorter: 'Más corto',
  rewriteLonger: 'Más largo',
  rewriteClearer: 'Más claro',
  rewriteFormal: 'Más formal',
  rewriteCasual: 'Más informal',
  rewriting: 'Reescribiendo...',
  define: 'Definir',
  simplify: 'Simplificar',
  regenerate: 'Volver a generar',
  writingTools: 'Herramientas de escritura',
  proofread: 'Revisar',
  rewrite: 'Reescribir',
  accept: 'Aceptar',
  resultReady: 'Resultado listo',
}
