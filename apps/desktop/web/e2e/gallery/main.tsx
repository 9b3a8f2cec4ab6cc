import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import './gallery.css'
import '../../i18n'
import { Gallery } from './Gallery'

const root = document.getElementById('root')
if (!root) throw new Error('The page has no #root element')
const scene = new URLSearchParams(location.search).get('scene') ?? 'kit'
createRoot(root).render(
  <StrictMode>
    <Gallery scene={scene} />
  </StrictMode>,
)
