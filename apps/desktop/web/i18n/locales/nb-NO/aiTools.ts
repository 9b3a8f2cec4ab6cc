import type { SectionTable } from '../../localeTable'

export const aiTools: SectionTable<'aiTools'> = {
  processing: 'Behandler...',
  requestFailed: 'KI-forespørselen mislyktes. Prøv igjen.',
  proofreadDescription: 'Kontroller grammatikk og stavemåte',
  proofreading: 'Korrekturleser...',
  rewriteShorter: 'Kortere',
  rewriteLonger: 'Lengre',
  rewriteClearer: 'Tydeligere',
  rewriteFormal: 'Mer formell',
  rewriteCasual: 'Mer uformell',
  rewriting: 'Skriver om...',
  define: 'Definer',
  simplify: 'Forenkle',
  regenerate: 'Lag på nytt',
  writingTools: 'Skriveverktøy',
  proofread: 'Korrekturles',
  rewrite: 'Skriv om',
  accept: 'Godta',
  resultReady: 'Resultatet er klart',
}
